#pragma once
#include "tools/lessons/QuestionRules.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Rules that no level can be made by; what() is the teacher's message.
class TMakerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A made level: its question lines as a task file holds them, "3+4=7", and what the child will
// see differently from the teacher's numbers when the rules go past the boards.
struct TMadeLevel {
    std::vector<std::string> lines;
    std::vector<std::string> notes;
};

// Makes the questions of one level by the teacher's rules: every question computes right, keeps
// every range, none comes twice, and they come in a shuffled order. The order comes from a seeded
// generator of its own, so that a seed makes the same level on every machine.
class TQuestionMaker {
public:
    explicit TQuestionMaker(std::uint64_t seed) : random(seed) {}

    // Throws TMakerError for rules that cannot be kept and for ranges too narrow for the count.
    TMadeLevel Make(const TQuestionRules& rules);

private:
    struct TPair {
        int first;
        int second;
    };

    static std::vector<TPair> Candidates(const TQuestionRules& rules);
    // A number from 0 to bound - 1, each as likely.
    std::uint64_t Below(std::uint64_t bound);

    std::mt19937_64 random;
};
