// A window's save to be killed: tikvara-teacher-save-child FOLDER TEXT opens the lessons model on
// FOLDER, types the UTF-8 text of the file TEXT into the addition file, waits for its draft,
// says "ready" and saves. tikvara-teacher-save-child --offered FOLDER says "offered" when the
// model offers a draft for the addition file, and "none" when it does not.
// tikvara-teacher-save-child --full-disk FOLDER mounts a small file system of its own on FOLDER,
// makes a lessons folder there, fills the rest, and types, drafts and saves in it, one line of
// what happened for each; it exits with 77 when it may not mount (see FullDisk).

#include "tools/teacher/FindingsModel.h"
#include "tools/teacher/LessonsModel.h"

#include "file/FileError.h"

#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int kCannotMount = 77;
const std::string kOld = "\xB9"
                         "1\r\n1+1=2\r\n";

// A file system of 256 KiB on folder, in a mount namespace of this process alone, so that no
// privilege outside it is needed beyond making one; false, with why, where none may be made.
bool MountSmall(const char* folder, std::string& why) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tikvara-full", folder, "tmpfs", 0, "size=256k") != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// Writes until the file system has no room left.
void Fill(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The teacher types and saves on a full disk, then frees room and saves again.
int FullDisk(const std::string& folder) {
    ::mkdir((folder + "/ris").c_str(), 0755);
    std::ofstream(folder + "/ris/slog.plv", std::ios::binary) << kOld;
    Fill(folder + "/filler");
    // The temporary folder full too, as when both are on one disk.
    ::setenv("TMPDIR", folder.c_str(), 1);
    TLessonsModel model;
    QObject::connect(&model, &TLessonsModel::Problem, [](const QString& message) {
        std::printf("problem: %s\n", message.toUtf8().constData());
    });
    model.Open(std::filesystem::path(folder));
    model.SetText(0, QStringLiteral("№1\n9+9=18\n"));
    model.WriteDrafts();
    model.FinishChecks();
    std::printf("checked: %s\n",
                model.Findings(0)->index(0, 0).data().toString().toUtf8().constData());
    try {
        model.Save(0);
        std::puts("saved on a full disk");
    } catch (const TSaveError& error) {
        std::printf("refused: %s\n", error.what());
    }
    std::printf("file: %s\n", Read(folder + "/ris/slog.plv") == kOld ? "old" : "changed");
    std::printf("text: %s%s\n", model.Text(0).replace('\n', '|').toUtf8().constData(),
                model.IsModified(0) ? "(unsaved)" : "");
    ::unlink((folder + "/filler").c_str());
    model.Save(0);
    std::printf("then: %s\n", Read(folder + "/ris/slog.plv") == "\xB9"
                                                                "1\r\n9+9=18\r\n"
                                  ? "saved"
                                  : "not saved");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string why;
    if (argc == 3 && std::strcmp(argv[1], "--full-disk") == 0 && !MountSmall(argv[2], why)) {
        std::printf("cannot mount: %s\n", why.c_str());
        return kCannotMount;
    }
    QGuiApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--full-disk") == 0) {
        return FullDisk(argv[2]);
    }
    TLessonsModel model;
    if (argc == 3 && std::strcmp(argv[1], "--offered") == 0) {
        model.Open(std::filesystem::path(argv[2]));
        std::puts(model.Draft(0) ? "offered" : "none");
        return 0;
    }
    if (argc != 3) {
        return 2;
    }
    QFile text(QFile::decodeName(argv[2]));
    if (!text.open(QIODevice::ReadOnly)) {
        return 2;
    }
    model.Open(std::filesystem::path(argv[1]));
    model.SetText(0, QString::fromUtf8(text.readAll()));
    model.WriteDrafts();
    std::puts("ready");
    std::fflush(stdout);
    model.Save(0);
    std::puts("saved");
    return 0;
}
