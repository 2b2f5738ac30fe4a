#pragma once
#include <QString>

class QPlainTextEdit;

// The text of a task file's editor as the teacher typed it, "\n" ending each line, and its
// whole text replaced: the one reading of the editor that the model and the maker share.

// Raw, since the plain text turns a no-break space into a blank.
QString EditorText(const QPlainTextEdit& text);
// As one edit, which one undo takes back.
void ReplaceEditorText(QPlainTextEdit& text, const QString& changed);
