/*
 * Moves whole texts out of and into a plain-text editor through its document.
 */
#include "EditorText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

QString EditorText(const QPlainTextEdit& text) {
    QString typed = text.document()->toRawText();
    // The raw text keeps Qt's own separators, U+2029 between blocks and U+2028 within one, so both
    // become "\n".
    typed.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    typed.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return typed;
}

void ReplaceEditorText(QPlainTextEdit& text, const QString& changed) {
    QTextCursor cursor(text.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Inserting over the selection keeps the undo history, which setPlainText would clear.
    cursor.insertText(changed);
    cursor.endEditBlock();
}
