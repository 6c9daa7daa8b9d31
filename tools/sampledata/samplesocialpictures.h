#pragma once

class CSampleFiles;

// The pictures of the town's social windows: the mail windows (teal), the exchange window
// (amber), the inventory window (slate blue), the message board pieces and the text buttons'
// edges, and the icons of the items that change hands there.
void AddSampleSocialPictures(CSampleFiles& files);
