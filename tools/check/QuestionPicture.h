#pragma once
#include "CheckSink.h"

#include <functional>
#include <string>
#include <vector>

class TPictureCheck;

// What the checker says about the picture that a question shows, in the teacher's words, apart
// from when in its section it is said.

// The picture of the question `question` of a section, counted from 1: "ris/1.jpg" for the first
// two, then "ris/<question - 1>.jpg".
std::string PictureOfQuestion(int question);

struct TPictureFinding {
    TSeverity severity = TSeverity::Error;
    std::string text;
};

// Nothing for a picture that shows well, or whose looks were said at an earlier question.
// shared: the question is the first of its section and the second shows the same picture. shown:
// a picture's path as the teacher reads it.
std::vector<TPictureFinding>
QuestionPictureFindings(TPictureCheck& pictures, int question, bool shared,
                        const std::function<std::string(const std::string& picture)>& shown);
