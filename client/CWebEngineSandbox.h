#pragma once

// Chromium will not run its sandbox for the root user and ends the whole process at the first
// web view instead; containers and fresh machines often run the client as root.
class CWebEngineSandbox
{
public:
    // For root, turns Qt WebEngine's sandbox off before any web view starts the engine, logs
    // once why, and returns true. Any other user keeps the sandbox (nothing is changed).
    static bool ApplyForUser(unsigned int effectiveUserId);
};
