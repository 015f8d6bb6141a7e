/* The viewer program's field at offset 844 (CMakeLists.txt): the reserved
   section goes right behind the program's interpreter name, at the front of
   the file, which leaves the default layout otherwise as it is. */
SECTIONS
{
  .vxr_stub_size : { KEEP(*(.vxr_stub_size)) }
}
INSERT AFTER .interp;
