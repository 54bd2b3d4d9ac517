// The F1 help hook: a message filter that turns F1 in any dialog of the program into a posted
// HelpMessage to that dialog.
#pragma once

#include "resources/module_exports.h" // HELPMESSAGEFILTERHOOKFUNCTION
