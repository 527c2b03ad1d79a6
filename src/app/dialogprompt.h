#pragma once
// The real message boxes, file dialogs and modal dialogs behind the prompt seam.
#include "core/userprompt.h"

class DialogPrompt
{
public:
    static void install();

private:
    static UserPrompt::Answer show(const UserPrompt::Box &box);
    static QString askFile(const UserPrompt::FileDialog &dialog);
};
