#pragma once
#include <cctype>
#include <gtest/gtest.h>
#include <string>

// A test name made of a case's name field, for tables of cases.
template <class TCase> std::string CaseName(const testing::TestParamInfo<TCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}
