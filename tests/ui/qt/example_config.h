// A small node's configuration written into a scratch directory: groups, a read-only link, a
// passthru area, passive links from both files, a Cyrillic description in CP866 and a link
// known only from squish.cfg. Used by the window tests.
#pragma once

#include <string>

#include "core/codepage.h"
#include "support/testutil.h"

namespace tvtest {

struct ExampleConfig {
  std::string ini, squish, sqafix, log;
};

// The description of SU.GENERAL as shown (UTF-8) and as stored (CP866).
inline const std::string kGeneralDescUtf8 = "Общая конференция";

inline ExampleConfig WriteExampleConfig(const TempDir& dir, int addressLengthS = 1,
                                        bool debug = false) {
  ExampleConfig c{dir / "tallivar.ini", dir / "squish.cfg", dir / "sqafix.cfg",
                  dir / "tallivar.log"};
  tv::CodePage oem("CP866");
  WriteFile(c.sqafix,
            "; SqaFix area manager\r\n"
            "Address 2:5020/1042\r\n"
            "DefaultNodeGroups AB\r\n"
            "Node 2:5020/10 secret1 AB \"" +
                oem.Utf8ToOem("Иван Петров") +
                "\"\r\n"
                "Node 2:5020/20.1 secret2 a \"Point One\"\r\n"
                "Node 2:463/5 secret3 * \"Far Node\"\r\n"
                "\r\n"
                "EchoArea SU.GENERAL A \"" +
                oem.Utf8ToOem(kGeneralDescUtf8) +
                "\" 2:5020/99\r\n"
                "EchoArea R50.SYSOP B \"Sysop talk\"\r\n"
                "EchoArea LOCAL.TEST A \"Test area\"\r\n");
  WriteFile(c.squish,
            "; Squish tosser\r\n"
            "Address 2:5020/1042\r\n"
            "EchoArea SU.GENERAL /msg/sugen -$ 2:5020/10 20.1 2:463/5 -x2:5020/10\r\n"
            "EchoArea R50.SYSOP /msg/r50 -0 2:5020/10 .3 2:5020/77 -y2:5020/30\r\n"
            "EchoArea LOCAL.TEST /msg/test -$\r\n");
  WriteFile(c.ini, "[COMMON]\r\nSquish=" + c.squish + "\r\nSqafix=" + c.sqafix +
                       "\r\nLog=" + c.log + "\r\nAddressLengthS=" + std::to_string(addressLengthS) +
                       "\r\nDebug=" + (debug ? "1" : "0") + "\r\n[Interface]\r\nMaximize=0\r\n");
  return c;
}

}  // namespace tvtest
