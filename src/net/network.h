#pragma once

class CQenConnection;

// The start and end of networking, called by the process entry. Main thread only.

// Starts the socket library (the caller's starter, for tests; null: the system's, which on
// this platform needs nothing) and builds the connection. When the start fails it shows
// "Failed to load Winsock library!" in an "Error" box and returns false; start-up then ends.
bool InitNetwork(bool (*startLibrary)() = nullptr);
// Closes the link at process exit.
void ShutdownNetwork();
// The one connection, built on first use and kept to process exit.
CQenConnection& InstanceCQenConnection();
