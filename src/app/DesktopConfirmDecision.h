#pragma once

// The user's answer to a computer-control confirmation. Not stored.
enum class DesktopConfirmDecision {
    allowOnce, // run this one action
    allowAll,  // run it and every later computer action of this conversation without asking
    deny,
};
