#pragma once

struct Workspace;

// Tells the platform's status line what the workspace is doing: its mode, what the picture area
// shows, the selected tree and the options, and right after W the files it wrote. autoEvolving
// while A runs.
void reportStatus(const Workspace& workspace, bool autoEvolving = false);
