#pragma once

namespace tessivo {

// User-visible texts are looked up by id with qtTrId(); the English texts live
// in the string tables under resources/strings (compiled in as id-based
// translations). Ids stored or passed on before lookup are marked QT_TRID_NOOP.

// Loads the string tables into the application. Safe to call more than once.
void installTranslations();

} // namespace tessivo
