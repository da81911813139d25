// placeholder until the frame tasks land
