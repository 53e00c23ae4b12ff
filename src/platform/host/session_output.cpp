#include "platform/host/session_output.h"

#include "platform/posix/terminal_session.h"

void SessionOutput::write(std::string_view bytes) { terminal::writeOut(bytes); }
void SessionOutput::setAlternateScreen(bool on) { terminal::setAlternateScreen(on); }
void SessionOutput::setLeavingBytes(std::string_view bytes) { terminal::setLeavingBytes(bytes); }
void SessionOutput::setMainScreenLeavingBytes(std::string_view bytes) { terminal::setMainScreenLeavingBytes(bytes); }
bool SessionOutput::takeResize() { return terminal::takeResize(); }

TerminalSize SessionOutput::size() {
    TerminalSize size;
    terminal::size(size.columns, size.rows, size.widthPx, size.heightPx);
    return size;
}
