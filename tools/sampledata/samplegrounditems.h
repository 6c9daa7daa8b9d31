#pragma once

class CSampleFiles;

// The sample items as they lie on the ground (a dropped potion, knife, hat, apple, herb, card or
// book), under the names the program builds from the items' resource names: "sprite\아이템\<name>".
void AddSampleGroundItems(CSampleFiles& files);
