include <loop_b.wdl>;
