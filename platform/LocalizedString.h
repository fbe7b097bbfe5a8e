#pragma once

#include <QString>

class QCoreApplication;

// User-visible texts are looked up by key; the English texts live in the
// string tables under resources/strings (compiled in as id-based translations).
QString LQLocalizedString(const char* key);

// Loads the string tables into the application. Safe to call more than once.
void installLocalizedStrings();
