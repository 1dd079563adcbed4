include <loop_a.wdl>;
