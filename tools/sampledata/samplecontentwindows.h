#pragma once

class CSampleFiles;
struct SSampleManifest;

// What the content windows read from the data scripts, for the sample's items and maps: the
// styling shop's tables (hair styles, hair and cloth colours and the sample hat, with their
// prices), the two Tavine boxes' tables, and the private airplane's routes from the sample
// field to the hall; and the pictures of those windows whose sizes their layouts give.
void AddSampleContentWindows(CSampleFiles& files, const SSampleManifest& manifest);
