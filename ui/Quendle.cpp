// Program entry.
#include "ui/QdApplication.h"
#include "ui/QdForm.h"

int main(int argc, char* argv[]) {
  qd::TQuendleApplication app(argc, argv);
  qd::TQuendleForm form;
  form.show();
  return qd::TQuendleApplication::exec();
}
