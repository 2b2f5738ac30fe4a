/*
 * Turns a command line into one export or import of a pack and its outcome into an exit status.
 * RunPackCommand picks the command and the folder, then calls Export or Import, which report
 * success on err. Failures arrive as exceptions and are turned into a message and a status in that
 * one place.
 */
#include "tools/lessons/PackCommand.h"

#include "file/FileError.h"
#include "tools/check/Report.h"
#include "tools/lessons/PackError.h"
#include "tools/lessons/PackExport.h"
#include "tools/lessons/PackImport.h"

#include <exception>
#include <new>
#include <ostream>

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

const char* const kUsage = "Использование: tikvara-teacher --export-pack ФАЙЛ [ПАПКА]\n"
                           "       tikvara-teacher --import-pack ФАЙЛ [--to ПАПКА]\n";

int BadUsage(std::ostream& err, const std::string& why) {
    err << "tikvara-teacher: " << why << '\n' << kUsage;
    return kBadUsage;
}

int Export(const std::string& pack, const std::string& lessons, std::ostream& err) {
    const std::vector<std::string> names = ExportPack(lessons, pack);
    err << "Пакет уроков «" << pack << "» записан: файлов " << names.size() << " из «" << lessons
        << "».\n";
    return kDone;
}

// Unpack must come first: it fills the scratch folder that Check and Take read. The destructor of
// import removes that folder on a throw as well.
int Import(const std::string& pack, const std::string& lessons, std::ostream& err) {
    TPackImport import(pack, lessons);
    import.Unpack();
    // What the checker finds is said first; it does not stop the import, as a file a teacher
    // types with a fault is still saved, and the teacher mends it in the window.
    TReport report(err, true);
    import.Check(report);
    // Holds only the files whose bytes differed, so an empty list means that the folder already
    // had them all, not that the pack was empty.
    const std::vector<std::string> taken = import.Take();
    if (taken.empty()) {
        err << "Все файлы пакета «" << pack << "» уже есть в «" << lessons
            << "»: ничего не изменилось.\n";
    } else {
        err << "Из пакета «" << pack << "» в «" << lessons << "» взято файлов: " << taken.size()
            << " из " << import.Names().size() << "; заменённые сохранены в истории версий.\n";
    }
    return kDone;
}

} // namespace

std::optional<int> RunPackCommand(const std::vector<std::string>& arguments,
                                  const std::string& lessons, std::ostream& err) {
    // The command is looked for only right after the program's name; anything else there leaves
    // the arguments to the window.
    if (arguments.size() < 2 ||
        (arguments[1] != "--export-pack" && arguments[1] != "--import-pack")) {
        return std::nullopt;
    }
    const bool exporting = arguments[1] == "--export-pack";
    if (arguments.size() < 3) {
        return BadUsage(err, "не указан файл пакета");
    }
    // The counts include the program's name. Export takes 3 or 4 arguments, import 3 or 5 with
    // "--to" fourth; "--import-pack FILE --to" makes 4 and is a wrong call.
    std::string folder = lessons;
    if (exporting && arguments.size() == 4) {
        folder = arguments[3];
    } else if (!exporting && arguments.size() == 5 && arguments[3] == "--to") {
        folder = arguments[4];
    } else if (arguments.size() != 3) {
        return BadUsage(err, "лишние или неверные аргументы");
    }
    // Tested after the choice above, so a folder named in the arguments makes up for an empty
    // lessons.
    if (folder.empty()) {
        return BadUsage(err, "не задана переменная HOME, и папка уроков не указана");
    }
    // std::bad_alloc is itself a std::exception, so its handler has to stand first to give its own
    // message.
    try {
        return exporting ? Export(arguments[2], folder, err) : Import(arguments[2], folder, err);
    } catch (const std::bad_alloc&) {
        err << "tikvara-teacher: не хватило памяти\n";
    } catch (const std::exception& error) {
        err << "tikvara-teacher: " << error.what() << '\n';
    }
    return kRefused;
}
