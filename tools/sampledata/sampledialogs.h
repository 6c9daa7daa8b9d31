#pragma once

class CSampleFiles;

// What the dialog and item windows show of the sample set beyond the item table: the tips of
// the day, a card's illustration and its row in the illustration table, the card's icon, the
// worn items' attack, defence and places, and a readable book's text.
void AddSampleDialogs(CSampleFiles& files);
