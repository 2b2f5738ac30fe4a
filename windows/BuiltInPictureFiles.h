#pragma once

// The pictures built into the windows: painted by the picture generator into windows/pictures/,
// compiled into the program as resources under ":/pictures/", and decoded by BuiltInPictures.
// Plain names and sizes, so that the generator needs nothing of the windows to use them.
struct TBuiltInPictureFile {
    const char* name; // in windows/pictures/
    int width;
    int height;
};

// Every cell at start, and the title window's picture.
inline constexpr TBuiltInPictureFile kSquarePictureFile{"Square.jpg", 42, 42};
// The gradient behind the work window.
inline constexpr TBuiltInPictureFile kBackgroundPictureFile{"Background.jpg", 730, 491};
// The leaf on its yellow ground: the windows' and the program's icon.
inline constexpr TBuiltInPictureFile kLeafPictureFile{"Leaf.jpg", 32, 32};
