#pragma once
// Where the viewer tells the author what it found: warnings in the page, a file it
// cannot read, a reload. Standard error for the programs; a list for the tests.
#include <string_view>

namespace zembrik {

class MessageOut {
  public:
    // One or more whole lines, each ending in '\n'.
    virtual void say(std::string_view lines) = 0;

  protected:
    ~MessageOut() = default;
};

class StderrMessages final : public MessageOut {
  public:
    void say(std::string_view lines) override;
};

} // namespace zembrik
