#pragma once
// Message boxes of the shared code, for a program without windows: each becomes a line on the
// standard error, takes its default answer (No to a question) and never waits for a key.
class TerminalPrompt
{
public:
    static void install();
};
