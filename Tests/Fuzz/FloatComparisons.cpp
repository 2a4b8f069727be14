// GCC traces comparisons of floating-point numbers too, which libFuzzer does not follow: they are left untraced.
extern "C" {
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
