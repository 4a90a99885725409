import * as RadixTooltip from '@radix-ui/react-tooltip';
import type { ReactNode } from 'react';
import './Tooltip.css';

// Shows `text` beside the wrapped element once the pointer has rested on it for 200 ms. The child must
// take a ref and pointer handlers (an element, or a component that passes them on).
export function Tooltip({ text, children }: { text: ReactNode; children: ReactNode }) {
  return (
    <RadixTooltip.Provider delayDuration={200}>
      <RadixTooltip.Root>
        <RadixTooltip.Trigger asChild>{children}</RadixTooltip.Trigger>
        <RadixTooltip.Portal>
          <RadixTooltip.Content className="tooltip" sideOffset={6} collisionPadding={8}>
            {text}
            <RadixTooltip.Arrow className="tooltip__arrow" width={12} height={6} />
          </RadixTooltip.Content>
        </RadixTooltip.Portal>
      </RadixTooltip.Root>
    </RadixTooltip.Provider>
  );
}
