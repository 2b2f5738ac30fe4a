#pragma once
#include <string>
#include <vector>

// What the check of one task file found, kept in the order in which the report prints it.

enum class TSeverity { Error, Warning };

struct TFinding {
    TSeverity severity = TSeverity::Error;
    int line = 0; // 0: about the file as a whole
    std::string text;
};

struct TLevelResult {
    char digit = '1';
    bool found = false;
    int markerLine = 0;
    int questions = 0;
    std::string sign; // empty when the first question has none
    std::vector<TFinding> findings;
};

struct TFileResult {
    std::string path; // as the teacher reads it: the folder given on the command line and "ris/…"
    std::string title; // what the file is for, as the report names it
    bool read = false; // a task file read through; false for one missing or unreadable
    std::vector<TFinding> findings;
    std::vector<TLevelResult> levels;
};
