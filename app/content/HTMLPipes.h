#pragma once

// THTMLPipe: copies text into an HTML page: a line feed becomes CR LF and
// "<br>", a carriage return is dropped, '&', '<' and '>' become "&amp;",
// "&lt;" and "&gt;"; every other byte is copied.

#include "foundation/threads/AdvPipes.h"

class THTMLPipe : public TAdvPipe {
  ADV_CLASS(THTMLPipe, TAdvPipe)

  THTMLPipe() = default;

  // Everything the source can give, escaped, to the destination.
  void CopyEscaped();

 protected:
  ~THTMLPipe() override = default;
};
