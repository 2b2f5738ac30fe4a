#pragma once
#include <string>

// "1 вопрос", "3 вопроса", "9 вопросов": a count of questions as Russian says it.
std::string QuestionCount(int count);
