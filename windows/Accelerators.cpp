/*
 * Settles menu accelerators on plain caption lists, then writes the results back to the actions by
 * position. One pass over the captions resolves the markers already present and queues those left
 * without one. A greedy helper then hands the queued captions free characters, and on a shortfall
 * it runs again from the same starting state in another order.
 */
#include "Accelerators.h"

#include <QAction>
#include <QSet>

#include <vector>

namespace {

const QString kAcceleratorChars = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The index of the marked character, or -1 for a caption without a marker.
qsizetype MarkerAt(const QString& caption) {
    // Stops one short of the end, so a trailing "&" with nothing after it is no marker.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            continue;
        }
        if (caption[i + 1] != QLatin1Char('&')) {
            return i + 1;
        }
        // Steps over the pair's second "&", which could otherwise pair with what follows: in
        // "&&&A" the marker is on index 3.
        ++i;
    }
    return -1;
}

bool IsAcceleratorChar(QChar c) { return kAcceleratorChars.contains(c.toUpper()); }

struct TAssignment {
    QStringList captions;
    int served = 0;
};

// Takes captions and taken characters by value, so a failed try leaves nothing behind for the
// next.
TAssignment Assign(QStringList captions, QSet<QChar> taken, const std::vector<qsizetype>& order) {
    TAssignment result;
    for (qsizetype item : order) {
        QString& caption = captions[item];
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar c = caption[i].toUpper();
            if (IsAcceleratorChar(c) && !taken.contains(c)) {
                taken.insert(c);
                caption.insert(i, QLatin1Char('&'));
                ++result.served;
                break;
            }
        }
    }
    result.captions = std::move(captions);
    return result;
}

} // namespace

QStringList WithAccelerators(const QStringList& captions) {
    QStringList kept = captions;
    QSet<QChar> taken;
    std::vector<qsizetype> unmarked;
    for (qsizetype item = 0; item < kept.size(); ++item) {
        QString& caption = kept[item];
        const qsizetype marker = MarkerAt(caption);
        if (marker < 0) {
            unmarked.push_back(item);
            continue;
        }
        const QChar c = caption[marker].toUpper();
        if (!IsAcceleratorChar(c)) {
            continue;
        }
        if (taken.contains(c)) {
            caption.remove(marker - 1, 1);
            unmarked.push_back(item);
        } else {
            taken.insert(c);
        }
    }

    TAssignment first = Assign(kept, taken, unmarked);
    if (first.served == static_cast<int>(unmarked.size())) {
        return first.captions;
    }
    // Greedy order matters: for "AB", "A" the first try gives A to "AB" and serves one; with "A"
    // first, "AB" falls back to B and both are served.
    std::vector<qsizetype> retried;
    for (qsizetype item : unmarked) {
        if (MarkerAt(first.captions[item]) < 0) {
            retried.push_back(item);
        }
    }
    for (qsizetype item : unmarked) {
        if (MarkerAt(first.captions[item]) >= 0) {
            retried.push_back(item);
        }
    }
    TAssignment second = Assign(kept, taken, retried);
    // On a tie the first try stands, which favours menu order.
    return second.served > first.served ? second.captions : first.captions;
}

void GiveAccelerators(const QList<QAction*>& items) {
    QList<QAction*> marked;
    QStringList captions;
    for (QAction* item : items) {
        if (item->isVisible() && !item->isSeparator() && !item->text().isEmpty()) {
            marked.append(item);
            captions.append(item->text());
        }
    }
    const QStringList result = WithAccelerators(captions);
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i]->text() != result[i]) {
            marked[i]->setText(result[i]);
        }
    }
}
