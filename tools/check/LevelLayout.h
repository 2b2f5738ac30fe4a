#pragma once
#include <string>
#include <vector>

// Where one level lies in its task file, found by a walk over every line as the program's reader
// returns them: its marker as FindSection finds it, its section up to the empty line that ends it,
// and what the teacher may have meant but the program will not read. It keeps a few numbers and
// short quotes, whatever the size of the file.
class TLevelLayout {
public:
    explicit TLevelLayout(char digit);

    enum class TRole { Other, Marker, Question, SectionEnd };
    // Every line of the file, in order; number counts from 1. Returns what the line is to this
    // level.
    TRole Line(int number, const std::string& line) {
        // Nearly every line of a large file is a question of some section after its first.
        if (state == TState::Section && questions > 0 && !line.empty()) {
            ++questions;
            return TRole::Question;
        }
        return LineOfAnyKind(number, line);
    }
    // Whether Line returns Question for any line that is not empty, counting it; CountQuestion
    // does what Line does then.
    bool CountsQuestions() const { return state == TState::Section && questions > 0; }
    void CountQuestion() { ++questions; }
    // Whether Line would return Other and change nothing, as a glance at the line's first byte
    // tells: most lines of a large file belong to another level's section. mayBeMarker: the line
    // is not empty and MayBeginMarker of its first byte, found once for all levels.
    bool Passes(bool mayBeMarker) const {
        const bool settled =
            state == TState::Searching || (state == TState::After && strayLine != 0);
        return state == TState::Done || (settled && !mayBeMarker);
    }
    // A marker or its look-alikes, with blanks or tabs before them, begin with one of these.
    static bool MayBeginMarker(char c) {
        return c == ' ' || c == '\t' || c == 'N' || c == '#' || c == '\xE2';
    }
    // After the last line; lines: how many there were.
    void End(int lines);

    char digit;
    std::string marker;
    bool found = false;
    int markerLine = 0;
    int questions = 0;
    std::string sign;       // of the first question, empty when it has none
    bool endOfFile = false; // the file ended the section, not an empty line
    int endLine = 0;        // the empty line that ended the section
    // Lines equal to the marker after the section, which the program never reaches.
    std::vector<int> laterMarkers;
    // The first line after the section's end that is not empty, when it looks like a question.
    int strayLine = 0;
    std::string strayQuote;
    // Before the marker is found: the first line that looks meant as the marker.
    int lookalikeLine = 0;
    std::string lookalikeQuote;
    std::string lookalike; // "" for blanks around the marker, else what stands for "№"

private:
    enum class TState { Searching, Section, After, Done };
    TRole LineOfAnyKind(int number, const std::string& line);
    bool IsMarker(const std::string& line) const;
    TRole Search(int number, const std::string& line);
    void After(int number, const std::string& line);
    void Look(int number, const std::string& line);
    TState state = TState::Searching;
};
