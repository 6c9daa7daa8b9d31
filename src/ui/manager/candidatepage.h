#pragma once

#include <array>
#include <string>
#include <vector>

// One page of the input method's candidates as the candidate window shows it (message 65):
// up to nine texts and the paging values. Made by the window procedure from the input
// method's whole list; passed by address.
struct SCandidatePage {
    static constexpr int kPageSize = 9;
    // A candidate text longer than this is cut (input-method texts are short).
    static constexpr std::size_t kMaxTextBytes = 255;

    std::array<std::string, kPageSize> texts;
    int selection = 0; // within the page, 0 to 8
    int page = 0; // from 0
    int lastPage = 0; // from 0
    int count = 0; // on the page, 0 to 9

    // The page that holds the selected candidate of the whole list; a selection outside the
    // list is taken as the first candidate.
    static SCandidatePage FromList(const std::vector<std::string>& candidates, int selected);
};
