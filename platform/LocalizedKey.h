#pragma once

// Marks a string-table key that is stored or passed on before it is looked up
// (alert texts, table rows), so that the test of the string tables finds it.
constexpr const char* LQKey(const char* key) {
    return key;
}
