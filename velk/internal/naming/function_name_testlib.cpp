// A library the NameOf tests load with dlopen, after the first name was
// read: its functions, exported or not, are named all the same.
namespace testlib {

int Exported(int x) { return x + 1; }

static int local(int x) { return x + 2; }

int (*Lambda())(int) {
  return +[](int x) { return x + 3; };
}

}  // namespace testlib

extern "C" {
int (*velk_testlib_exported())(int) { return &testlib::Exported; }
int (*velk_testlib_local())(int) { return &testlib::local; }
int (*velk_testlib_lambda())(int) { return testlib::Lambda(); }
}
