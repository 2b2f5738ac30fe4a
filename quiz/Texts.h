#pragma once
#include <array>
#include <string_view>

// The texts the child sees that more than the quiz needs to name: the windows build the menu from
// the captions, and the checker quotes the messages so that its words are exactly the screen's.

// The operation drop-downs, in the menu's order.
inline constexpr std::array<std::string_view, 4> kOperationCaptions = {"Сложение", "Вычитание",
                                                                       "Умножение", "Деление"};

// Panel5, when Start finds no task file or no marker of the level.
inline constexpr std::string_view kTaskFileMissing = "Файл не найден!";
inline constexpr std::string_view kLevelMissing = "Уровень не найден!";
// Panel5, when the first question's picture is missing at Start, and any later one after Ok.
inline constexpr std::string_view kFirstPictureMissing = "Графический Файл не найден!";
inline constexpr std::string_view kPictureMissing = "Графический файл не найден!";

// Panel7 and Panel8: the counts follow these texts.
inline constexpr std::string_view kRightCount = "Верно ";
inline constexpr std::string_view kWrongCount = "Неверно ";
