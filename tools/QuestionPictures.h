#pragma once
#include <QImage>
#include <vector>

// The sample data's question pictures and the placeholder that blanks the boards between
// questions: bright things a child counts at a glance, each on a white card the size of a cell,
// so that no card is cut off.

std::vector<QImage> QuestionPictures(); // in the order 1.jpg, 2.jpg, ...
QImage PlaceholderPicture();
