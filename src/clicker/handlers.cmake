# Handlers of TForm1 defined in this room.
