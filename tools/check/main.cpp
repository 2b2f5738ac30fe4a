/*
 * Command-line entry of the checker: reads the options and one optional folder, mends the task
 * files if asked, then checks the folder and prints the report. Fixing comes first so that the
 * report describes the files as they are afterwards. The exit code joins both steps: a fix that
 * ended in an error gives 1 even when the check finds no errors.
 */
#include "FolderCheck.h"
#include "FolderFix.h"
#include "Report.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kBadUsage = 2;

const char* const kUsageLine = "Использование: tikvara-check [--quiet] [--fix] [ПАПКА]\n";
const char* const kHelp =
    "Проверяет файлы заданий и картинки в ПАПКА/ris (по умолчанию в текущей папке) так,\n"
    "как их прочтёт Тиквара, и без --fix ничего не записывает.\n"
    "  -q, --quiet  печатать только найденное, без заголовков и итога\n"
    "      --fix    сначала исправить в файлах заданий то, что исправляется без сомнений:\n"
    "               кодировку UTF-8 на кодировку программы, концы строк старых Mac, знаки\n"
    "               «×», «÷», тире и минус, лишние пробелы в вопросах, метки вида «№ 1» и\n"
    "               «N2», пустую строку перед меткой;\n"
    "               сказать, что исправлено, сохранить прежний файл в ПАПКА/versions (по 20\n"
    "               последних на файл), затем проверить папку\n"
    "Код выхода: 0 — запуск пройдёт без сбоев, 1 — что-то остановит или собьёт запуск,\n"
    "2 — неверный вызов.\n";

// Returns the exit code, so that main can report a wrong call and leave in one statement.
int BadUsage(const std::string& message) {
    std::cerr << "tikvara-check: " << message << '\n' << kUsageLine;
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    bool fix = false;
    bool optionsDone = false;
    std::string folder;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // After "--" an argument is taken as the folder even if it begins with a dash.
        if (!optionsDone && argument == "--") {
            optionsDone = true;
        } else if (!optionsDone && (argument == "-q" || argument == "--quiet")) {
            quiet = true;
        } else if (!optionsDone && argument == "--fix") {
            fix = true;
        } else if (!optionsDone && (argument == "-h" || argument == "--help")) {
            // Help is answered as soon as it is reached: "--help --nosuch" prints it and returns
            // 0, while "--nosuch --help" is a wrong call.
            std::cout << kUsageLine << kHelp;
            // The size test lets a lone "-" through as a folder name.
            return kClean;
        } else if (!optionsDone && argument.size() > 1 && argument[0] == '-') {
            return BadUsage("неизвестный ключ «" + argument + "»");
        } else if (folderGiven) {
            return BadUsage("папка указана дважды: «" + folder + "» и «" + argument + "»");
        } else {
            folder = argument;
            folderGiven = true;
        }
    }
    // With an error code the test does not throw on a path that cannot be examined, which matters
    // because it stands outside the try block; such a path is reported as no folder.
    std::error_code failed;
    if (folderGiven && !std::filesystem::is_directory(folder, failed)) {
        return BadUsage("нет папки «" + folder + "»");
    }
    try {
        bool unsaved = false;
        if (fix) {
            const std::vector<TFileFix> fixed = FixFolder(folderGiven ? folder : ".");
            PrintFolderFix(std::cout, fixed, folder);
            for (const TFileFix& file : fixed) {
                // One file with an error is enough, and a later file without one must not clear
                // the flag.
                unsaved = unsaved || !file.error.empty();
            }
        }
        TReport report(std::cout, quiet);
        // The first argument is the folder to read, the current one by default; the second is the
        // folder as typed, empty when none was given.
        TFolderCheck(folderGiven ? folder : ".", folder).Run(report);
        report.Finish();
        std::cout.flush();
        // The condition covers both operands of the "or": either one alone gives kFaulty.
        return report.HasErrors() || unsaved ? kFaulty : kClean;
    } catch (const std::bad_alloc&) {
        // Not a wrong call: the check itself ran out of memory, which the report must not hide.
        std::cerr << "tikvara-check: проверка прервана: не хватило памяти\n";
        // This handler must stand before the one for std::exception, from which std::bad_alloc
        // derives.
        return kFaulty;
    } catch (const std::exception& error) {
        std::cerr << "tikvara-check: проверка прервана: " << error.what() << '\n';
        return kFaulty;
    }
}
