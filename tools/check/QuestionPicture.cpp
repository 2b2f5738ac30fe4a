/*
 * Turns what the picture check knows of a question's picture into findings in the teacher's words.
 * QuestionPictureFindings names the picture, takes its state from the shared TPictureCheck and
 * splits by the kind of file: one that is absent or not a regular file is an error at once, a
 * regular one is judged by its load error, and one that loads may get warnings about colours,
 * damage and size. Errors come back at each question that asks, while those warnings come once,
 * because the told flag lives in the shared state.
 */
#include "QuestionPicture.h"

#include "PictureCheck.h"
#include "Quoting.h"
#include "picture/Picture.h"
#include "picture/PictureFile.h"
#include "quiz/Boards.h"
#include "quiz/Rules.h"
#include "quiz/Texts.h"

#include <optional>
#include <utility>

namespace {

using TShown = std::function<std::string(const std::string& picture)>;

const std::string kAddInTeacherWindow =
    "добавьте её заново в окне «Тиквара: задания» (tikvara-teacher)";

// The picture errors that name the program's bounds, in the teacher's words.
std::string ErrorGloss(const TPictureCheck::TState& state) {
    // The text goes straight after the quoted error, so it opens with its own colon. Size is
    // tested before the error's text, so for a file above kMostBytes the limit is what gets
    // explained.
    constexpr std::int64_t kMiB = 1024 * 1024;
    if (state.file.bytes > TPictureFile::kMostBytes) {
        return ": файл больше " + std::to_string(TPictureFile::kMostBytes / kMiB) +
               " МиБ, а таких больших картинок программа не читает";
    }
    if (state.error == TPicture::TooManyScansMessage()) {
        return ": в этом JPEG больше " + std::to_string(TPicture::kMostScans) +
               " проходов, и программа его не рисует; " + kAddInTeacherWindow;
    }
    if (state.error == TPicture::TooLongScansMessage()) {
        return ": этот JPEG такой большой и рисуется в стольких проходах, что программа его не "
               "рисует; " +
               kAddInTeacherWindow;
    }
    return "";
}

template <typename TSay>
void SayLooks(const TPictureCheck::TState& state, const std::string& name, const TSay& say) {
    // Printing colours come first because their decoding is Grey as well: tested the other way
    // round, an intact CMYK photo would be reported as cut short or damaged.
    if (!state.facts.colourModel.empty()) {
        say(TSeverity::Warning, "картинка " + name + " в цветах печати (" +
                                    state.facts.colourModel +
                                    "): программа не переводит их в цвета экрана и рисует на её "
                                    "месте серый квадрат; " +
                                    kAddInTeacherWindow);
    } else if (state.decoding != TPicture::TDecoding::Whole) {
        const bool grey = state.decoding == TPicture::TDecoding::Grey;
        say(TSeverity::Warning,
            "картинка " + name + " повреждена: файл обрезан или испорчен, и программа " +
                (grey ? "не может его прочесть и рисует на месте картинки серый квадрат"
                      : "рисует только то, что в нём уцелело, а остальное серым или пятнами") +
                "; скопируйте картинку заново оттуда, где она цела");
    }
    // Apart from the chain above, so a damaged picture may get this second warning too; one side
    // over kCellSide is enough.
    if (state.width > kCellSide || state.height > kCellSide) {
        say(TSeverity::Warning,
            "картинка " + name + " размером " + std::to_string(state.width) + " × " +
                std::to_string(state.height) + " больше клетки " + std::to_string(kCellSide) +
                " × " + std::to_string(kCellSide) +
                ": в клетке видна только её часть; окно «Тиквара: задания» (tikvara-teacher) "
                "впишет её в клетку");
    }
}

std::string MissingText(TPictureCheck& pictures, int question, const std::string& name,
                        const std::string& instead, const TShown& shown) {
    const std::int32_t number = question == 1 ? 1 : question - 1;
    const std::optional<std::string> other = pictures.SameNumber(number);
    if (!other) {
        return "нет картинки " + name + ": " + instead;
    }
    const std::string wanted = std::to_string(number) + ".jpg";
    const std::string otherName = shown(*other);
    std::string text = "нет картинки " + name + ", но есть " + otherName + ": ";
    const TPictureCheck::TState& state = pictures.Check(*other);
    // The contents decide, not the extension: a JPEG named 4.png only needs renaming, while a PNG
    // named 4.JPG would still not show after it, so the teacher is told to add it again.
    if (state.facts.format == "JPEG") {
        // The command has to work when pasted into a shell, hence ShellWord on both names and the
        // "--" that ends mv's options.
        text += "программа ищет имя " + Quoted(wanted) +
                " ровно так, строчными буквами; переименуйте файл: mv -- " + ShellWord(otherName) +
                " " + ShellWord(name);
    } else {
        text += "программа показывает только картинки JPEG с именем " + Quoted(wanted) + "; " +
                kAddInTeacherWindow + ", оно запишет её как " + wanted;
    }
    return text + "; " + instead;
}

} // namespace

std::string PictureOfQuestion(int question) {
    return PictureFileFor(question == 1 ? 0 : question - 1);
}

std::vector<TPictureFinding> QuestionPictureFindings(TPictureCheck& pictures, int question,
                                                     bool shared, const TShown& shown) {
    const std::string picture = PictureOfQuestion(question);
    TPictureCheck::TState& state = pictures.Check(picture);
    std::vector<TPictureFinding> said;
    const auto say = [&said](TSeverity severity, std::string text) {
        said.push_back({severity, std::move(text)});
    };
    // What the child sees in place of the picture, used by the texts for a missing file and for
    // one that is not regular. When the first two questions share the picture, one finding has to
    // cover both, as each has its own message.
    std::string instead = "вместо ";
    if (question > 1) {
        instead += "этого вопроса ребёнок увидит " + Quoted(kPictureMissing);
    } else if (shared) {
        instead += "первого вопроса ребёнок увидит " + Quoted(kFirstPictureMissing) +
                   ", вместо второго — " + Quoted(kPictureMissing);
    } else {
        instead += "вопроса ребёнок увидит " + Quoted(kFirstPictureMissing);
    }
    const std::string name = shown(picture);
    switch (state.file.kind) {
    case TFileKind::TKind::Missing:
    case TFileKind::TKind::NoAccess:
        say(TSeverity::Error, MissingText(pictures, question, name, instead, shown));
        return said;
    case TFileKind::TKind::Other:
        say(TSeverity::Error,
            "картинка " + name + " — не обычный файл: " + state.file.word +
                "; программа считает, что картинки нет: " + instead +
                (state.tapError.empty()
                     ? ""
                     : ", а нажатие на плитку покажет ошибку " + QuotedMessage(state.tapError)));
        return said;
    case TFileKind::TKind::Regular:
        break;
    }
    const std::string where = shared ? "на первом и втором вопросах" : "на этом вопросе";
    if (state.error == TPictureCheck::kOutOfMemory) {
        // Tested before the format, since a lack of memory says nothing about the file itself.
        say(TSeverity::Error, "картинку " + name +
                                  " не удалось прочесть: не хватило памяти; программе на ней "
                                  "тоже может не хватить памяти");
    } else if (!state.error.empty() && !state.facts.format.empty() &&
               state.facts.format != "JPEG") {
        // A file of unknown format has an empty format name and falls to the next branch, which
        // quotes the error without naming a format.
        say(TSeverity::Error, "картинка " + name + " — не JPEG, а " + state.facts.format +
                                  ": программа показывает только JPEG, и " + where +
                                  " ребёнок увидит ошибку " + QuotedMessage(state.error) + "; " +
                                  kAddInTeacherWindow + ", оно запишет её как JPEG");
    } else if (!state.error.empty()) {
        say(TSeverity::Error, "картинка " + name + " не открывается: " + where +
                                  " ребёнок увидит ошибку " + QuotedMessage(state.error) +
                                  ErrorGloss(state));
    } else if (!std::exchange(state.told, true)) {
        // exchange sets told and returns its old value, so just the first question to reach this
        // branch speaks of the looks. It works because state is a reference into the picture
        // check; a copy would repeat the warnings at each question.
        SayLooks(state, name, say);
    }
    return said;
}
