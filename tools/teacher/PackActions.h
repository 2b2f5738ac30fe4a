#pragma once
#include <QString>

class TTeacherWindow;

// «Отправить уроки…» and «Взять уроки…» in the teacher's window: the lessons folder open in it as
// a lesson pack, and a pack taken into it, with what the checker finds in the pack shown before
// anything is taken. Each throws with the teacher's message, which the window's guard shows.

// The pack is written to a file the teacher chooses; one that is there is never replaced.
void SendLessons(TTeacherWindow& window);
// pack: the file to take, or empty to choose one. The files it replaces stay as versions.
void TakeLessons(TTeacherWindow& window, QString pack = {});

// The name a pack's file ends in, by which the file manager knows it: "уроки.tikvara.zip".
inline const QString kPackSuffix = QStringLiteral(".tikvara.zip");
