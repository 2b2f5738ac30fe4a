#include "CaptionPanel.h"

#include "AccessibleText.h"
#include "NamedAccessible.h"
#include "qtshared/ShownText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

// A screen reader reads a panel as a label named by its whole caption, not the caption cut to
// show. The caption is only painted, so no stock interface knows it.
class TCaptionPanelAccessible : public TNamedAccessible<QAccessibleWidget>, public TAccessibleText {
public:
    explicit TCaptionPanelAccessible(TCaptionPanel* panel)
        : TNamedAccessible(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return WholeText();
        }
        return TNamedAccessible::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return TNamedAccessible::interface_cast(type);
    }

protected:
    // NULs made visible: assistive technology's bus carries no NUL in a text.
    QString WholeText() const override {
        return WithVisibleNuls(static_cast<const TCaptionPanel*>(widget())->Caption());
    }
};

// TCaptionPanel has no meta-object of its own, so Qt asks by the name "QWidget" and the object
// itself tells a panel apart.
QAccessibleInterface* PanelInterface(const QString&, QObject* object) {
    if (auto* panel = dynamic_cast<TCaptionPanel*>(object)) {
        return new TCaptionPanelAccessible(panel);
    }
    return nullptr;
}

constexpr int kSmallestPixelSize = 8;

// The program's own captions come back: the same few words of praise or consolation at every
// Ok press. Measuring a text shapes it, as drawing it does once more, so the widths of the last
// texts measured are kept, until the fonts that the program may use change.
qreal Advance(const QFont& font, const QString& text) {
    struct TMeasured {
        QFont font;
        QString text;
        qreal advance = 0;
    };
    constexpr std::size_t kKept = 16;
    static std::array<TMeasured, kKept> kept;
    static std::size_t next = 0;
    [[maybe_unused]] static const bool watching =
        (QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                          [] { kept.fill({}); }),
         true);
    for (const TMeasured& measured : kept) {
        if (measured.text == text && !measured.text.isNull() && measured.font == font) {
            return measured.advance;
        }
    }
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    kept[next] = {font, text, advance};
    next = (next + 1) % kKept;
    return advance;
}

// The panel's font, or the largest smaller size of it in which the text fits the width, and
// whether the text fits in the font returned.
struct TFitted {
    QFont font;
    bool fits;
};

TFitted ShrunkToFit(QFont font, const QString& text, qreal width) {
    if (!CouldFit(text, width)) {
        return {font, false};
    }
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const qreal measured = Advance(font, text);
    if (measured <= width || pixels <= kSmallestPixelSize) {
        return {font, measured <= width};
    }
    // Widths grow about in proportion to the size; hinting may want a pixel or two less.
    pixels = std::max(kSmallestPixelSize, static_cast<int>(std::floor(pixels * width / measured)));
    for (;; --pixels) {
        font.setPixelSize(pixels);
        const bool fits = QFontMetricsF(font).horizontalAdvance(text) <= width;
        if (fits || pixels == kSmallestPixelSize) {
            return {font, fits};
        }
    }
}

void DrawEdge(QPainter& painter, QRect rect, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
}

} // namespace

TCaptionPanel::TCaptionPanel(QWidget* parent, TEdge edge)
    : QWidget(parent), edge(edge), colour(palette().color(QPalette::Button)),
      textColour(palette().color(QPalette::WindowText)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(PanelInterface), true);
}

void TCaptionPanel::SetCaption(const QString& text, TFit textFit) {
    if (text == caption && textFit == fit) {
        return;
    }
    caption = text;
    fit = textFit;
    Fit();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TCaptionPanel::SetColour(const QColor& fill) {
    colour = fill;
    update();
}

void TCaptionPanel::SetTextColour(const QColor& text) {
    textColour = text;
    update();
}

QRect TCaptionPanel::Interior() const {
    return rect().adjusted(EdgeWidth(), EdgeWidth(), -EdgeWidth(), -EdgeWidth());
}

// Only the short text that can show is ever laid out, and only once per caption, font or size.
void TCaptionPanel::Fit() noexcept {
    try {
        const qreal width = Interior().width();
        const QString whole = WithVisibleNuls(caption);
        TFitted fitted{this->font(), false};
        if (fit == TFit::Shrink) {
            fitted = ShrunkToFit(this->font(), whole, width);
        }
        // Measured whole already, a text that fits is not measured again to be cut.
        QString text =
            fitted.fits ? whole
                        : ::ShownText(caption, QFontMetricsF(fitted.font), width, Qt::ElideRight);
        shownFont = std::move(fitted.font);
        shown = std::move(text);
    } catch (...) {
        // Out of memory for a short text: the panel shows nothing rather than the whole caption.
        shown.clear();
    }
}

void TCaptionPanel::resizeEvent(QResizeEvent*) { Fit(); }

void TCaptionPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        Fit();
    }
    QWidget::changeEvent(event);
}

// A paint handler has no one to tell of a failure: the panel stays as far as it was drawn.
void TCaptionPanel::paintEvent(QPaintEvent*) {
    try {
        Paint();
    } catch (...) {
    }
}

void TCaptionPanel::Paint() {
    QPainter painter(this);
    painter.fillRect(rect(), colour);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    QRect ring = rect();
    for (int i = 0; i < EdgeWidth(); ++i) {
        if (edge == TEdge::Raised) {
            DrawEdge(painter, ring, highlight, shadow);
        } else {
            DrawEdge(painter, ring, shadow, highlight);
        }
        ring.adjust(1, 1, -1, -1);
    }
    if (shown.isEmpty()) {
        return;
    }
    painter.setClipRect(ring);
    painter.setPen(textColour);
    painter.setFont(shownFont);
    painter.drawText(ring, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
