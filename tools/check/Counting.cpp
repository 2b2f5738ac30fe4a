/*
 * Picks the Russian noun by the last two digits: 21 takes "вопрос", while 11 and 12 take
 * "вопросов".
 */
#include "Counting.h"

std::string QuestionCount(int count) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    const char* word = "вопросов";
    if (last == 1 && lastTwo != 11) {
        word = "вопрос";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        word = "вопроса";
    }
    return std::to_string(count) + " " + word;
}
