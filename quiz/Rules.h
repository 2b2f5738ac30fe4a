#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The pure rules of a run, apart from the state that TQuiz keeps.

// The folder in the working directory that holds the task files and the pictures.
inline const std::string kDataFolder = "ris";
// Blanks the boards between questions, when it exists.
inline const std::string kPlaceholderFile = "ris/icon.jpg";

// The task file path for an operation item's caption, by its first character; nullopt for any
// other caption.
std::optional<std::string> TaskFileFor(const std::string& caption);
// The picture of the question shown after `answered` answers: "ris/1.jpg" for the first, then
// "ris/<answered>.jpg".
std::string PictureFileFor(std::int32_t answered);
// The number of the last picture a run of `questions` questions shows, which shows every number
// from 1 up to it: the last question comes after questions - 1 answers. 0 for no questions.
std::int32_t LastPictureFor(std::int32_t questions);
// The expected result by sign, wrapping on overflow; throws TArithmeticError for a divisor 0 and
// for -2147483648 : -1; nullopt for a sign that is none of the four.
std::optional<std::int32_t> ExpectedResult(const std::string& sign, std::int32_t first,
                                           std::int32_t second);
// "12" when every answer was right, else right * 12 / answered rounded half to even; throws
// TArithmeticError for answers of 0 with right not 0, which no run reaches.
std::string MarkFor(std::int32_t right, std::int32_t answered);
