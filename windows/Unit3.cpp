// The work window's code: its handlers, each passing one user event to the quiz, and what the
// quiz sees of the window through TQuizView. Its design is in Unit3Design.cpp.
#include "Unit3.h"

#include "Announcer.h"
#include "BitBtn.h"
#include "CaptionPanel.h"
#include "Centring.h"
#include "FontLoader.h"
#include "FrameHints.h"
#include "PictureCell.h"
#include "Unit1.h"
#include "qtshared/ErrorBox.h"
#include "qtshared/ShownText.h"
#include "quiz/Quiz.h"
#include "quiz/Texts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

#include <stdexcept>

namespace {

bool ExitQuestion() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                    QStringLiteral("Желаешь выйти из программы?"));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// A screen reader's voice reads "7-4=" as "семь четыре равно" and "3*2=" as "три звезда два
// равно" (espeak-ng's Russian voice): a question is told with its signs in words.
QString SpokenExpression(const QString& expression) {
    QString spoken;
    for (const QChar c : expression) {
        switch (c.unicode()) {
        case '+':
            spoken += QStringLiteral(" плюс ");
            break;
        case '-':
            spoken += QStringLiteral(" минус ");
            break;
        case '*':
            spoken += QStringLiteral(" умножить на ");
            break;
        case ':':
            spoken += QStringLiteral(" разделить на ");
            break;
        case '=':
            spoken += QStringLiteral(" равно ");
            break;
        default:
            spoken += c;
        }
    }
    return spoken.simplified();
}

} // namespace

TForm3::TForm3(TForm1& titleWindow) : titleWindow(titleWindow) {
    BuildWindow();
    new TCentring(*this);
    new TFrameHints(*this);
    new TFontLoader(*this, titleWindow);
    quiz = std::make_unique<TQuiz>(*this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without leave to interact there is no one to ask, and the session ends regardless.
        if (manager.allowsInteraction()) {
            if (!QueryEndSession()) {
                manager.cancel();
            }
            manager.release();
        }
    });
}

TForm3::~TForm3() = default;

void TForm3::N1Click(const QString& caption) {
    TErrorBox::Guard([&] { quiz->SelectOperation(caption.toStdString()); });
}

void TForm3::N11Click(const QString& caption) {
    TErrorBox::Guard([&] { quiz->SelectLevel(caption.toStdString()); });
}

void TForm3::N5Click() {
    TErrorBox::Guard([&] { quiz->Start(); });
}

void TForm3::N6Click() {
    TErrorBox::Guard([&] { titleWindow.ShowAbout(); });
}

void TForm3::N7Click() {
    TErrorBox::Guard([&] { titleWindow.close(); });
}

// Every tap that counts is told by its new count, which the child counts along with.
void TForm3::Image26Click(int cell) {
    const std::int32_t taps = quiz->State().TapCount;
    TErrorBox::Guard([&] { quiz->TapTile(cell); });
    if (quiz->State().TapCount != taps && TAnnouncer::Listening()) {
        announcer->Add(QString::number(quiz->State().TapCount));
    }
}

void TForm3::BitBtn1Click() {
    TErrorBox::Guard([&] { quiz->Answer(); });
}

void TForm3::FormCloseQuery() {
    TErrorBox::Guard([&] {
        if (ExitQuestion()) {
            titleWindow.close();
        }
    });
}

bool TForm3::QueryEndSession() {
    bool agreed = true;
    TErrorBox::Guard([&] {
        if (isVisible()) {
            agreed = ExitQuestion();
            if (agreed) {
                titleWindow.close();
            }
        }
    });
    return agreed;
}

// The work window itself never closes: Yes ends the program by closing the main window.
void TForm3::closeEvent(QCloseEvent* event) {
    event->ignore();
    FormCloseQuery();
}

// Every panel's text is the program's own but Panel5's expression, which comes from the file.
void TForm3::SetPanelText(TPanel panel, const std::string& text) {
    const bool fromFile = panel == TPanel::Panel5 && text != kTaskFileMissing &&
                          text != kLevelMissing && text != kFirstPictureMissing &&
                          text != kPictureMissing;
    const QString caption = QString::fromStdString(text);
    if (TAnnouncer::Listening()) {
        Announce(panel, fromFile ? SpokenExpression(WithVisibleNuls(caption)) : caption);
    }
    panels.at(static_cast<std::size_t>(panel))
        ->SetCaption(caption, fromFile ? TCaptionPanel::TFit::Cut : TCaptionPanel::TFit::Shrink);
}

// The question, the messages, the praise or consolation, the counts and the mark, whole, each
// time they are set, the same question or word as before too; the question as spoken. The
// operation's name is what the child just chose in the menu, and the sign is read with the
// question.
void TForm3::Announce(TPanel panel, const QString& text) {
    switch (panel) {
    case TPanel::Panel1:
        announcer->Add(text.isEmpty() ? text : QStringLiteral("Твоя оценка ") + text);
        break;
    case TPanel::Panel5:
    case TPanel::Panel6:
    case TPanel::Panel7:
    case TPanel::Panel8:
        announcer->Add(WithVisibleNuls(text));
        break;
    default:
        break;
    }
}

// Qt hands a disabled button's focus on to the next control. Here it goes to the first tile
// (Image25, top left) only when the keyboard brought it to Ok; after a click nothing has the
// focus, as before the tiles could take it.
void TForm3::SetOkEnabled(bool enabled) {
    if (!enabled && BitBtn1->hasFocus()) {
        if (BitBtn1->FocusedByKeyboard()) {
            cells[25]->setFocus(Qt::TabFocusReason);
        } else {
            BitBtn1->clearFocus();
        }
    }
    BitBtn1->setEnabled(enabled);
}

bool TForm3::IsOkEnabled() const { return BitBtn1->isEnabled(); }

void TForm3::EnableStart() { N5->setEnabled(true); }

void TForm3::LoadCellPicture(int cell, const std::string& path) {
    if (cell < 1 || cell > 48) {
        throw std::out_of_range("no cell " + std::to_string(cell));
    }
    cells[cell]->SetPicture(TPicture::Load(path));
}
