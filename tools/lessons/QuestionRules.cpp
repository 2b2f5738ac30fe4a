/*
 * Gives the starting rules for an operation and the sign it is written with, keeping no state.
 */
#include "tools/lessons/QuestionRules.h"

#include "quiz/Boards.h"

// The count, the tens rule and the table keep their defaults: 10 questions, any tens, no table.
TQuestionRules DefaultRules(TOperation operation) {
    TQuestionRules rules;
    rules.operation = operation;
    rules.first = {1, kOperandCells};
    rules.second = {1, kOperandCells};
    rules.result = {0, kAnswerCells};
    return rules;
}

char SignOf(TOperation operation) {
    switch (operation) {
    case TOperation::Addition:
        return '+';
    case TOperation::Subtraction:
        return '-';
    case TOperation::Multiplication:
        return '*';
    case TOperation::Division:
        return ':';
    }
    // Reached only by a value outside the enum.
    return '+';
}
