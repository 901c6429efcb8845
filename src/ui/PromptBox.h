#pragma once

// The window side of the prompt service: a message of Prompt becomes a
// message box over the active window, and a modal window of ours runs with
// exec(). The program installs it once at start-up; tests leave it out and
// script their answers instead.
namespace PromptBox {

void install();

} // namespace PromptBox
