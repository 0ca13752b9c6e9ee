#pragma once

#include <QUuid>

class ChatViewModel;

// The chats and projects the scenes show: replies with markdown, code, tool blocks and their results,
// attachments, a pinned chat, chats filed in projects, and one chat of 500 messages.
namespace DemoProfile {

// Fills the chat store once per process; later calls change nothing.
void install(ChatViewModel &chat);
// The chat of 500 messages of mixed prose and code.
QUuid longChat();
// A chat whose last reply is half written.
QUuid unfinishedChat();
// A finished chat with a question and a whole reply.
QUuid shareableChat();

} // namespace DemoProfile
