# Building and sending one frame of streamed per-key colours through the device manager to the emulator.
tastrel_add_bench(device_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/device/stream_frame_bench.cpp LIBS tastrel_device tastrel_emulator)
